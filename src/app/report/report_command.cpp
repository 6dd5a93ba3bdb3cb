// `crumble report FILE.jsonl... --out DIR`: what simulated matches say, as a page of charts that
// works offline (DIR/report.html), the same charts as PNG files (drawn by headless Chromium from
// the page itself) and a text summary on stdout. The matches are grouped by the configuration
// that played them: one configuration's lines from several files (the shards of a run) are one
// series, and two configurations are two series compared side by side.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "app/commands.h"
#include "app/flags.h"
#include "app/report/balance_stats.h"
#include "app/report/configurations.h"
#include "app/report/economy.h"
#include "app/report/headless_browser.h"
#include "app/report/match_log.h"
#include "app/report/report_page.h"
#include "platform/core/regular_file.h"
#include "platform/core/write_all.h"

namespace {
namespace fs = std::filesystem;
constexpr double kBrowserTimeoutSeconds = 120.0;

struct ReportOptions {
  std::string outDir;
};

FlagTable ReportFlags(ReportOptions& o, bool& noPng) {
  return FlagTable("crumble report FILE.jsonl... --out DIR [OPTIONS]",
                   {
                       Flag::Text("--out", "DIR", "where report.html and the PNGs go (made when missing)", o.outDir),
                       Flag::Switch("--no-png", "the page and the summary only (no Chromium needed)", noPng),
                   },
                   "FILE.jsonl: lines of `crumble simulate --json`, one series per configuration\n"
                   "that played them (the first met is A, the others are compared with it). The\n"
                   "charts: the player's place and wins, match length, the first elimination and\n"
                   "tiles removed per level; the bots' places and numbers by intelligence level;\n"
                   "coins per match and per minute; then the economy table. Each figure has its\n"
                   "95 % interval and the number of matches behind it.\n");
}

bool ReadFile(const std::string& path, std::string& text) {
  std::string error;
  std::optional<std::string> read = ReadRegularFile(path, error);
  if (read) text = std::move(*read);
  return read.has_value();
}

// Written beside its place and renamed into it, so a reader never sees half a file. Something
// other than a regular file at either name (a FIFO, a folder) is named and left as it is.
bool WriteFile(const fs::path& path, const std::string& bytes, std::string& error) {
  const std::string temporary = path.string() + ".partial";
  std::error_code ec;
  if (auto refused = NotARegularFile(path.string())) {
    error = *refused;
    return false;
  }
  const int fd = OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes);
  const int why = errno;
  if (close(fd) != 0) written = false;
  if (!written) {
    error = path.string() + " cannot be written (" + std::strerror(why) + ")";
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, path, ec);
  if (ec) error = path.string() + " cannot be written: " + ec.message();
  return !ec;
}

// A file URL for `path`, every byte outside the plain ones percent-encoded.
std::string FileUrl(const fs::path& path) {
  std::string url = "file://";
  for (unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

// Renders the page in Chromium and saves each chart's PNG; false with `error`.
bool WritePngs(const fs::path& page, const fs::path& dir, const std::vector<Figure>& figures,
               std::vector<std::string>& written, std::string& error) {
  std::string dom;
  if (!DumpPageDom(FileUrl(page) + "#export", kBrowserTimeoutSeconds, dom, error)) return false;
  for (const Figure& chart : figures) {
    const std::string open = "<pre id=\"png-" + chart.id + "\">data:image/png;base64,";
    const size_t start = dom.find(open);
    const size_t end = start == std::string::npos ? start : dom.find("</pre>", start);
    std::string png;
    if (end == std::string::npos || !DecodeBase64(dom.substr(start + open.size(), end - start - open.size()), png) ||
        png.size() < 8) {
      error = "Chromium did not draw the chart \"" + chart.title + "\"";
      return false;
    }
    const fs::path file = dir / (chart.id + ".png");
    if (!WriteFile(file, png, error)) return false;
    written.push_back(file.string());
  }
  return true;
}
}  // namespace

int RunReport(const CommonOptions&, const std::vector<std::string>& args) {
  ReportOptions o;
  bool noPng = false;
  const FlagTable flags = ReportFlags(o, noPng);
  std::vector<std::string> files;
  if (const auto exit = ParseCommandFlags("report", flags, args, &files)) return *exit;
  if (files.empty() || o.outDir.empty()) {
    std::fprintf(stderr, "crumble report: %s\n\n%s", files.empty() ? "FILE.jsonl is needed" : "--out DIR is needed",
                 flags.Usage().c_str());
    return kExitUsage;
  }
  std::vector<LoggedMatch> matches;
  std::string error;
  for (const std::string& file : files) {
    if (!ReadMatchLog(file, matches, error)) {
      std::fprintf(stderr, "crumble report: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  if (matches.empty()) {
    std::fprintf(stderr, "crumble report: no matches in the files given\n");
    return kExitFailure;
  }
  std::string chartJs;
  if (!ReadFile(kChartJsPath, chartJs)) {
    std::fprintf(stderr, "crumble report: Chart.js is not at %s (Debian: apt-get install libjs-chart.js)\n", kChartJsPath);
    return kExitFailure;
  }
  std::vector<std::string> warnings;
  const std::vector<Configuration> configurations = GroupByConfiguration(matches, warnings);
  for (const std::string& warning : warnings) std::fprintf(stderr, "crumble report: warning: %s\n", warning.c_str());
  const BalanceStats stats = Tally(configurations);
  const std::vector<Figure> figures = Figures(stats);
  const Economy economy = BuildEconomy(configurations, stats);
  const std::string summary = SummaryText(stats, figures) + "\n" + EconomyText(economy);
  const fs::path dir = o.outDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path page = dir / "report.html";
  const ReportContent content{files, warnings, configurations, stats, figures, economy, summary};
  if (ec || !WriteFile(page, ReportPage(content, chartJs), error)) {
    std::fprintf(stderr, "crumble report: %s\n", ec ? (dir.string() + " cannot be made: " + ec.message()).c_str() : error.c_str());
    return kExitFailure;
  }
  std::fputs(summary.c_str(), stdout);
  std::printf("\npage: %s\n", page.string().c_str());
  if (noPng) return kExitOk;
  std::vector<std::string> pngs;
  if (!WritePngs(page, dir, figures, pngs, error)) {
    std::fflush(stdout);
    std::fprintf(stderr, "crumble report: no PNGs: %s\n", error.c_str());
    return kExitFailure;
  }
  for (const std::string& png : pngs) std::printf("chart: %s\n", png.c_str());
  return kExitOk;
}
