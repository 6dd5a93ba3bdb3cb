/*
 * Computes means, quantiles, shares and ratios with their intervals from plain sums over the data.
 * Nothing is cached, so a Sample's figures follow the values added so far. Empty input gives zeros
 * instead of a division by zero, and one value gives an interval of no width, which Compare
 * refuses to judge.
 */
#include "app/report/interval.h"

#include <algorithm>
#include <cmath>

double Sample::Mean() const {
  if (values_.empty()) return 0.0;
  double sum = 0.0;
  for (double v : values_) sum += v;
  return sum / static_cast<double>(values_.size());
}

double Sample::Variance() const {
  if (values_.size() < 2) return 0.0;
  const double mean = Mean();
  double squares = 0.0;
  for (double v : values_) squares += (v - mean) * (v - mean);
  return squares / static_cast<double>(values_.size() - 1);
}

Interval Sample::MeanInterval() const {
  Interval i;
  i.count = count();
  i.value = Mean();
  i.halfWidth = i.count > 1 ? kZ95 * std::sqrt(Variance() / static_cast<double>(i.count)) : 0.0;
  i.low = i.value - i.halfWidth;
  i.high = i.value + i.halfWidth;
  return i;
}

double Sample::Quantile(double q) const {
  if (values_.empty()) return 0.0;
  std::vector<double> sorted = values_;
  std::sort(sorted.begin(), sorted.end());
  // A fractional index into the sorted values: for 10, 20, 30, 40 and q = 0.9 it is 2.7, so the
  // result is 30 + 10 * 0.7 = 37.
  const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(at));
  const size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

Interval ShareInterval(long long hits, long long count) {
  Interval i;
  i.count = count;
  if (count <= 0) return i;
  const double n = static_cast<double>(count);
  const double p = static_cast<double>(hits) / n;
  const double z2 = kZ95 * kZ95;
  // The Wilson centre is pulled from p towards one half: 0 of 10 gives the interval 0 to about
  // 0.28.
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double spread = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
  i.value = p;
  i.low = std::max(0.0, centre - spread);
  i.high = std::min(1.0, centre + spread);
  i.halfWidth = kZ95 * std::sqrt(p * (1 - p) / n);
  return i;
}

Interval RatioInterval(const std::vector<double>& numerators, const std::vector<double>& denominators) {
  Interval i;
  const size_t n = std::min(numerators.size(), denominators.size());
  i.count = static_cast<long long>(n);
  double top = 0.0, bottom = 0.0;
  for (size_t k = 0; k < n; ++k) {
    top += numerators[k];
    bottom += denominators[k];
  }
  if (n == 0 || bottom <= 0.0) return i;
  i.value = top / bottom;
  if (n > 1) {
    // Var(R) ~ Var(x - R y) / (n * mean(y)^2)
    Sample residuals;
    // Coins 30 and 10 over 2 minutes each give the ratio 10 and residuals 10 and -10; their
    // variance is 200, so the half-width is 1.96 * sqrt(200 / 2) / 2 = 9.8.
    for (size_t k = 0; k < n; ++k) residuals.Add(numerators[k] - i.value * denominators[k]);
    const double meanBottom = bottom / static_cast<double>(n);
    i.halfWidth = kZ95 * std::sqrt(residuals.Variance() / static_cast<double>(n)) / meanBottom;
  }
  i.low = i.value - i.halfWidth;
  i.high = i.value + i.halfWidth;
  return i;
}

Difference Compare(const Interval& a, const Interval& b) {
  Difference d;
  d.value = b.value - a.value;
  d.halfWidth = std::sqrt(a.halfWidth * a.halfWidth + b.halfWidth * b.halfWidth);
  // Half-widths 3 and 4 combine to 5, so a difference of 6 excludes zero and one of 5 does not. A
  // single sample has a half-width of 0 in a mean or ratio, hence the counts.
  d.excludesZero = a.count > 1 && b.count > 1 && std::abs(d.value) > d.halfWidth;
  return d;
}
