#pragma once
// The report as one HTML page that works offline: the charting library (Chart.js, from Debian's
// libjs-chart.js) inlined, the figures as chart settings (one series per configuration, each
// bar with its 95 % interval), each chart with the number of matches behind it, the economy
// table and the summary. Opened with "#export" the page adds, under each chart, the chart as a PNG data URL
// (what `crumble report` saves as the PNG files).
#include <string>
#include <vector>

#include "app/report/balance_stats.h"
#include "app/report/economy.h"

// Where Debian puts the library.
inline constexpr const char* kChartJsPath = "/usr/share/javascript/chart.js/chart.min.js";

// Everything the page shows.
struct ReportContent {
  std::vector<std::string> files;
  std::vector<std::string> warnings;
  const std::vector<Configuration>& configurations;
  const BalanceStats& stats;
  const std::vector<Figure>& figures;
  const Economy& economy;
  std::string summary;
};

std::string ReportPage(const ReportContent& content, const std::string& chartJs);
