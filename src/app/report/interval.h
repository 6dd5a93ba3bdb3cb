#pragma once
// Figures with their 95 % confidence intervals, and the difference of two such figures: is the
// interval of B - A clear of zero? Means and ratios use the normal approximation (the report's
// samples run to hundreds of matches), shares the Wilson interval, which stays inside 0..1 for
// small samples and shares near 0 or 1.
#include <vector>

inline constexpr double kZ95 = 1.959963984540054;

struct Interval {
  double value = 0.0;
  double low = 0.0, high = 0.0;
  double halfWidth = 0.0;  // of the normal approximation (differences add these)
  long long count = 0;     // the samples behind it
};

// Values added one at a time; mean, spread and quantiles of what was added.
class Sample {
 public:
  void Add(double value) { values_.push_back(value); }
  long long count() const { return static_cast<long long>(values_.size()); }
  double Mean() const;
  // Sample variance (n - 1); 0 below two values.
  double Variance() const;
  // The mean and its interval.
  Interval MeanInterval() const;
  // The q-quantile (0..1), interpolated between the order statistics; 0 when empty.
  double Quantile(double q) const;
  const std::vector<double>& values() const { return values_; }

 private:
  std::vector<double> values_;
};

// `hits` of `count` as a share (0..1) with the Wilson interval; halfWidth is the normal one,
// for differences.
Interval ShareInterval(long long hits, long long count);

// Sum(numerators) / Sum(denominators) over paired samples (coins per minute: coins and minutes
// of each match), with the ratio estimator's interval.
Interval RatioInterval(const std::vector<double>& numerators, const std::vector<double>& denominators);

// B - A of two independent figures; the interval from their half-widths.
struct Difference {
  double value = 0.0;
  double halfWidth = 0.0;
  bool excludesZero = false;
};
Difference Compare(const Interval& a, const Interval& b);
