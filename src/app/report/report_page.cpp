#include "app/report/report_page.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

constexpr int kChartWidth = 800;
constexpr int kChartHeight = 400;
const char* const kColours[] = {"#3366cc", "#dc3912", "#ff9900", "#109618", "#990099", "#0099c6", "#dd4477", "#66aa00"};

std::string Colour(size_t i) { return kColours[i % (sizeof kColours / sizeof *kColours)]; }

std::string Matches(long long n) { return std::to_string(n) + (n == 1 ? " match" : " matches"); }

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// JSON inside a <script>: "</" would end the script.
std::string ScriptJson(const json& value) {
  std::string text = value.dump();
  for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.replace(at, 2, "<\\/");
  return text;
}

json Dataset(const std::string& label, const json& data, size_t colour) {
  return {{"label", label}, {"data", data}, {"backgroundColor", Colour(colour)}};
}

json BarChart(const std::string& title, const json& labels, const json& datasets, const std::string& xTitle,
              const std::string& yTitle) {
  return {{"type", "bar"},
          {"data", {{"labels", labels}, {"datasets", datasets}}},
          {"options",
           {{"animation", false},
            {"responsive", false},
            {"devicePixelRatio", 1},
            {"plugins", {{"title", {{"display", true}, {"text", title}, {"font", {{"size", 16}}}}}}},
            {"scales",
             {{"x", {{"title", {{"display", true}, {"text", xTitle}}}}},
              {"y", {{"beginAtZero", true}, {"title", {{"display", true}, {"text", yTitle}}}}}}}}}};
}

json PlayerPlaces(const BalanceStats& stats) {
  bool unplaced = false;
  for (const auto& [group, places] : stats.playerPlaces) unplaced = unplaced || places[0] > 0;
  json labels = json::array();
  for (int place = 1; place <= 9; ++place) labels.push_back(std::to_string(place));
  if (unplaced) labels.push_back("no place");
  json datasets = json::array();
  for (const auto& [group, places] : stats.playerPlaces) {
    long long n = 0;
    for (long long count : places) n += count;
    json data = json::array();
    for (int place = 1; place <= 9; ++place) data.push_back(100.0 * static_cast<double>(places[static_cast<size_t>(place)]) / static_cast<double>(n));
    if (unplaced) data.push_back(100.0 * static_cast<double>(places[0]) / static_cast<double>(n));
    datasets.push_back(Dataset(group + " (" + Matches(n) + ")", data, datasets.size()));
  }
  return BarChart("Player's place by build and pilot", labels, datasets, "place (1 = won)", "% of the matches");
}

json BotPlaces(const BalanceStats& stats) {
  std::vector<std::string> order;
  for (const std::string& name : IntelligenceOrder(stats)) {
    for (const auto& [difficulty, levels] : stats.botPlaces) {
      if (levels.count(name) && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
  }
  json datasets = json::array();
  for (const auto& [difficulty, levels] : stats.botPlaces) {
    json data = json::array();
    for (const std::string& name : order) {
      const auto found = levels.find(name);
      data.push_back(found == levels.end() ? json(nullptr) : json(found->second.mean()));
    }
    datasets.push_back(Dataset("Difficult " + std::to_string(difficulty) + " (" +
                                   Matches(stats.matchesPerDifficulty.at(difficulty)) + ")",
                               data, datasets.size() + 3));
  }
  return BarChart("Bots' mean place by intelligence level", order, datasets, "intelligence level",
                  "mean place (1 = won, 9 = first out)");
}

json PerLevel(const BalanceStats& stats, bool seconds) {
  json labels = json::array(), data = json::array();
  for (const auto& [level, l] : stats.levels) {
    labels.push_back("level " + std::to_string(level) + " (" + std::to_string(l.matches) + ")");
    data.push_back(seconds ? l.seconds.mean() : l.tilesRemoved.mean());
  }
  json datasets = json::array({Dataset(seconds ? "mean match length" : "mean tiles removed", data, seconds ? 5 : 7)});
  return seconds ? BarChart("Match length per level", labels, datasets, "level (matches)", "seconds of match clock")
                 : BarChart("Tiles removed per level", labels, datasets, "level (matches)", "tiles removed in a match");
}

json Coins(const BalanceStats& stats) {
  long long low = 0, high = 0;
  bool any = false;
  for (const auto& [group, bins] : stats.coinBins) {
    low = any ? std::min(low, bins.begin()->first) : bins.begin()->first;
    high = any ? std::max(high, bins.rbegin()->first) : bins.rbegin()->first;
    any = true;
  }
  high = std::min(high, low + 200);  // at most 200 bars; the summary has the full range
  json labels = json::array();
  for (long long bin = low; any && bin <= high; ++bin) {
    labels.push_back(std::to_string(bin * BalanceStats::kCoinBin) + "–" +
                     std::to_string(bin * BalanceStats::kCoinBin + BalanceStats::kCoinBin - 1));
  }
  json datasets = json::array();
  for (const auto& [group, bins] : stats.coinBins) {
    json data = json::array();
    long long n = 0;
    for (long long bin = low; bin <= high; ++bin) {
      const auto found = bins.find(bin);
      data.push_back(found == bins.end() ? 0 : found->second);
    }
    for (const auto& [bin, count] : bins) n += count;
    datasets.push_back(Dataset(group + " (" + Matches(n) + ")", data, datasets.size()));
  }
  return BarChart("Coins per match", labels, datasets, "coins won in the match (place bonus and pickups)", "matches");
}

const char* kStyle = R"(body { font-family: sans-serif; margin: 24px; color: #222; background: #fff; }
section { margin: 0 0 32px 0; }
canvas { border: 1px solid #ddd; }
pre { white-space: pre-wrap; }
)";

// Draws every chart; a white backdrop so the PNGs are not transparent. With #export, adds each
// chart's PNG as a data URL in <pre id="png-ID">.
const char* kDrawScript = R"(const backdrop = { id: 'backdrop', beforeDraw(chart) {
  const ctx = chart.canvas.getContext('2d');
  ctx.save(); ctx.fillStyle = '#ffffff'; ctx.fillRect(0, 0, chart.width, chart.height); ctx.restore();
} };
for (const [id, config] of Object.entries(charts)) {
  const chart = new Chart(document.getElementById(id), Object.assign(config, { plugins: [backdrop] }));
  if (location.hash === '#export') {
    const pre = document.createElement('pre');
    pre.id = 'png-' + id;
    pre.textContent = chart.toBase64Image('image/png');
    document.body.appendChild(pre);
  }
}
)";
}  // namespace

std::vector<ReportChart> ReportCharts() {
  return {{"player-places", "Player's place by build and pilot"},
          {"bot-places", "Bots' mean place by intelligence level and difficulty"},
          {"match-length", "Match length per level"},
          {"tiles-removed", "Tiles removed per level"},
          {"coins", "Coins per match"}};
}

std::string ReportPage(const BalanceStats& stats, const std::vector<std::string>& files, const std::string& chartJs) {
  const json charts = {{"player-places", PlayerPlaces(stats)},
                       {"bot-places", BotPlaces(stats)},
                       {"match-length", PerLevel(stats, true)},
                       {"tiles-removed", PerLevel(stats, false)},
                       {"coins", Coins(stats)}};
  std::string fileList;
  for (const std::string& file : files) fileList += (fileList.empty() ? "" : ", ") + Escape(file);
  std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<title>crumble balance report</title>\n<style>\n" + std::string(kStyle) + "</style>\n"
                     "<script>\n" + chartJs + "\n</script>\n</head>\n<body>\n<h1>crumble balance report</h1>\n"
                     "<p>" + Matches(stats.matches) + " from " + fileList + ".</p>\n";
  for (const ReportChart& chart : ReportCharts()) {
    page += "<section>\n<h2>" + Escape(chart.title) + "</h2>\n<canvas id=\"" + chart.id + "\" width=\"" +
            std::to_string(kChartWidth) + "\" height=\"" + std::to_string(kChartHeight) + "\"></canvas>\n</section>\n";
  }
  page += "<h2>Summary</h2>\n<pre id=\"summary\">" + Escape(SummaryText(stats)) + "</pre>\n";
  page += "<p>Bots still standing when a match ended share the places nobody was given. Charts drawn with "
          "Chart.js.</p>\n";
  page += "<script>\nconst charts = " + ScriptJson(charts) + ";\n" + kDrawScript + "</script>\n</body>\n</html>\n";
  return page;
}
