#pragma once
// The report as one HTML page that works offline: the charting library (Chart.js, from Debian's
// libjs-chart.js) inlined, the figures as chart settings, each chart with the number of matches
// behind it. Opened with "#export" the page adds, under each chart, the chart as a PNG data URL
// (what `crumble report` saves as the PNG files).
#include <string>
#include <vector>

#include "app/report/balance_stats.h"

// Where Debian puts the library.
inline constexpr const char* kChartJsPath = "/usr/share/javascript/chart.js/chart.min.js";

struct ReportChart {
  std::string id;     // canvas id and PNG file stem ("player-places")
  std::string title;
};

// The charts the page draws, in page order.
std::vector<ReportChart> ReportCharts();

std::string ReportPage(const BalanceStats& stats, const std::vector<std::string>& files, const std::string& chartJs);
