/*
 * Builds the report as one HTML text. Each figure becomes a Chart.js configuration in JSON, and
 * the page holds a canvas for it under the same id; the script at the end of the body pairs the
 * two and draws. Intervals and marks travel as extra fields of the datasets, which the script's
 * own plugin reads. Names, labels and the summary are escaped on their way into the markup, while
 * the style, the Chart.js source, the figure ids and the economy table go in as they are.
 */
#include "app/report/report_page.h"

#include <nlohmann/json.hpp>

#include "app/report/report_text.h"

namespace {
using nlohmann::json;

// The canvas size in the page. As the charts are not responsive and use a pixel ratio of 1, it is
// also the pixel size of the exported images.
constexpr int kChartWidth = 800;
constexpr int kChartHeight = 400;
const char* const kColours[] = {"#3366cc", "#dc3912", "#ff9900", "#109618", "#990099", "#0099c6", "#dd4477", "#66aa00"};

// Wraps round after the eight colours, so series 8 has the colour of series 0.
std::string Colour(size_t i) { return kColours[i % (sizeof kColours / sizeof *kColours)]; }

// JSON inside a <script>: "</" would end the script.
std::string ScriptJson(const json& value) {
  std::string text = value.dump();
  // Moves on by 3, the length of the replacement. A script reads "\/" in a string as "/", so
  // "</b>" stored as "<\/b>" still comes out as "</b>".
  for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.replace(at, 2, "<\\/");
  return text;
}

// One chart of bars: a dataset per configuration with its intervals (and marks) for the
// plugin below to draw; with two or more configurations each category's label adds every
// difference from A.
json FigureChart(const Figure& figure) {
  // Series 0 is A, the base of the comparisons, so a single series has nothing to compare.
  const bool differences = figure.compare && figure.series.size() > 1;
  json labels = json::array();
  for (size_t k = 0; k < figure.categories.size(); ++k) {
    if (!differences) {
      labels.push_back(figure.categories[k]);
      continue;
    }
    // Chart.js draws a label that is an array as one line per element: the category first, then
    // the differences.
    json lines = json::array({figure.categories[k]});
    for (size_t s = 1; s < figure.series.size(); ++s) {
      // Cells are matched by position, so each series needs one cell per category, in the same
      // order. A category where either side has no samples gets no difference line.
      const auto& a = figure.series[0].cells[k];
      const auto& b = figure.series[s].cells[k];
      if (a && b && a->count && b->count) lines.push_back(SeriesLetter(s) + "−A " + DifferenceText(figure, Compare(*a, *b)));
    }
    labels.push_back(lines);
  }
  json datasets = json::array();
  for (size_t s = 0; s < figure.series.size(); ++s) {
    const FigureSeries& series = figure.series[s];
    json data = json::array(), bars = json::array(), marks = json::array();
    for (size_t k = 0; k < series.cells.size(); ++k) {
      const auto& cell = series.cells[k];
      const bool empty = !cell || cell->count == 0;
      // An empty cell becomes null instead of being skipped, which keeps later bars under their
      // own categories and shows a gap rather than a zero. Value, interval and mark share one
      // scale: at 100, a share of 0.25 with the interval 0.2 to 0.3 is drawn as 25 with a whisker
      // from 20 to 30.
      data.push_back(empty ? json(nullptr) : json(cell->value * figure.scale));
      bars.push_back(empty ? json(nullptr) : json::array({cell->low * figure.scale, cell->high * figure.scale}));
      // A series has either no marks or one entry per cell; a cell without a mark keeps its
      // position as null.
      if (!series.marks.empty()) marks.push_back(series.marks[k] ? json(*series.marks[k] * figure.scale) : json(nullptr));
    }
    json dataset = {{"label", SeriesLetter(s) + ": " + series.label + " (" + MatchCount(series.matches) + ")"},
                    {"data", data},
                    {"intervals", bars},
                    {"backgroundColor", Colour(s)}};
    if (!series.marks.empty()) dataset["marks"] = marks;
    datasets.push_back(dataset);
  }
  std::string title = figure.title;
  if (differences) title += " — difference from A ± 95 % interval, * excludes 0";
  // With animation off the chart is complete as soon as it is constructed, which the export needs
  // because it takes the image right after that. The fixed size and pixel ratio keep the images
  // the same on any display.
  return {{"type", "bar"},
          {"data", {{"labels", labels}, {"datasets", datasets}}},
          {"options",
           {{"animation", false},
            {"responsive", false},
            {"devicePixelRatio", 1},
            {"plugins", {{"title", {{"display", true}, {"text", title}, {"font", {{"size", 16}}}}}}},
            {"scales",
             {{"x", {{"title", {{"display", true}, {"text", figure.xTitle}}}}},
              {"y", {{"beginAtZero", true}, {"title", {{"display", true}, {"text", figure.yTitle}}}}}}}}}};
}

// The wrapping in `pre` keeps long lines, such as those of the summary, within the page's width.
const char* kStyle = R"(body { font-family: sans-serif; margin: 24px; color: #222; background: #fff; }
section { margin: 0 0 32px 0; }
canvas { border: 1px solid #ddd; }
pre { white-space: pre-wrap; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: 2px 8px; text-align: left; }
.warning { color: #a00; }
code { font-size: 11px; color: #555; }
)";

// Draws every chart; a white backdrop so the PNGs are not transparent, and each bar's 95 %
// interval as a whisker (its mark, such as the p90, as a black tick). With #export, adds each
// chart's PNG as a data URL in <pre id="png-ID">.
const char* kDrawScript = R"(const backdrop = { id: 'backdrop', beforeDraw(chart) {
  const ctx = chart.canvas.getContext('2d');
  ctx.save(); ctx.fillStyle = '#ffffff'; ctx.fillRect(0, 0, chart.width, chart.height); ctx.restore();
} };
const intervals = { id: 'intervals', afterDatasetsDraw(chart) {
  const ctx = chart.ctx, y = chart.scales.y;
  ctx.save();
  chart.data.datasets.forEach((dataset, d) => {
    chart.getDatasetMeta(d).data.forEach((bar, k) => {
      const cap = Math.min(6, bar.width / 3);
      const span = (dataset.intervals || [])[k];
      if (span) {
        ctx.strokeStyle = '#444444'; ctx.lineWidth = 1.5; ctx.beginPath();
        const low = y.getPixelForValue(span[0]), high = y.getPixelForValue(span[1]);
        ctx.moveTo(bar.x, low); ctx.lineTo(bar.x, high);
        ctx.moveTo(bar.x - cap, low); ctx.lineTo(bar.x + cap, low);
        ctx.moveTo(bar.x - cap, high); ctx.lineTo(bar.x + cap, high);
        ctx.stroke();
      }
      const mark = (dataset.marks || [])[k];
      if (mark !== undefined && mark !== null) {
        ctx.strokeStyle = '#000000'; ctx.lineWidth = 3; ctx.beginPath();
        ctx.moveTo(bar.x - bar.width / 2, y.getPixelForValue(mark)); ctx.lineTo(bar.x + bar.width / 2, y.getPixelForValue(mark));
        ctx.stroke();
      }
    });
  });
  ctx.restore();
} };
for (const [id, config] of Object.entries(charts)) {
  const chart = new Chart(document.getElementById(id), Object.assign(config, { plugins: [backdrop, intervals] }));
  if (location.hash === '#export') {
    const pre = document.createElement('pre');
    pre.id = 'png-' + id;
    pre.textContent = chart.toBase64Image('image/png');
    document.body.appendChild(pre);
  }
}
)";
}  // namespace

std::string ReportPage(const ReportContent& content, const std::string& chartJs) {
  json charts = json::object();
  // The id is the key here, the canvas id below and the end of the "png-" id from which the export
  // is read back. It must therefore be unique among the figures, and plain enough to stand in an
  // attribute unescaped. The object sorts its keys, so charts may be drawn in another order than
  // the sections, which does no harm as each finds its canvas by id.
  for (const Figure& figure : content.figures) charts[figure.id] = FigureChart(figure);
  std::string fileList;
  for (const std::string& file : content.files) fileList += (fileList.empty() ? "" : ", ") + HtmlEscape(file);
  // The library's source is placed inside the page, so opening it loads no other file. It has to
  // come before the drawing script, which uses Chart at once.
  std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<title>crumble balance report</title>\n<style>\n" + std::string(kStyle) + "</style>\n"
                     "<script>\n" + chartJs + "\n</script>\n</head>\n<body>\n<h1>crumble balance report</h1>\n"
                     "<p>" + MatchCount(content.stats.matches) + " from " + fileList + ".</p>\n";
  for (const std::string& warning : content.warnings) page += "<p class=\"warning\">" + HtmlEscape(warning) + "</p>\n";
  page += "<ul id=\"configurations\">\n";
  for (size_t s = 0; s < content.configurations.size(); ++s) {
    const Configuration& c = content.configurations[s];
    std::string files;
    // Joined raw and escaped once as a whole below; escaping the names here as well would show
    // entities in the page.
    for (const std::string& file : c.files) files += (files.empty() ? "" : ", ") + file;
    page += "<li><b>" + SeriesLetter(s) + "</b>: " + HtmlEscape(c.label) + " (" + MatchCount(static_cast<long long>(c.matches.size())) +
            ", from " + HtmlEscape(files) + ")<br><code>" + HtmlEscape(c.config.dump()) + "</code></li>\n";
  }
  page += "</ul>\n<p>Bars are means or shares, whiskers their 95 % intervals. Bots still standing when a match "
          "ended share the places nobody was given.</p>\n";
  for (const Figure& figure : content.figures) {
    page += "<section>\n<h2>" + HtmlEscape(figure.title) + "</h2>\n<canvas id=\"" + figure.id + "\" width=\"" +
            std::to_string(kChartWidth) + "\" height=\"" + std::to_string(kChartHeight) + "\"></canvas>\n</section>\n";
  }
  page += "<h2>Economy</h2>\n<p>Matches needed at each configuration's own coins per match; in parentheses with "
          "2X COINS after every match (the reward adds twice the match's total).</p>\n" + EconomyHtml(content.economy);
  page += "<h2>Summary</h2>\n<pre id=\"summary\">" + HtmlEscape(content.summary) + "</pre>\n";
  page += "<p>Charts drawn with Chart.js.</p>\n";
  // Last in the body, because the script looks up the canvases as it runs and they must already be
  // parsed. `charts` is declared ahead of the drawing code that loops over it.
  page += "<script>\nconst charts = " + ScriptJson(charts) + ";\n" + kDrawScript + "</script>\n</body>\n</html>\n";
  return page;
}
