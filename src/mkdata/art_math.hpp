#pragma once

#include <cmath>

// The data files must come out byte for byte the same wherever they are made,
// so the art uses its own sine and arc tangent (plain arithmetic, which IEEE
// rounding fixes exactly) instead of the C library's.
namespace brax::art {

inline constexpr double kPi = 3.14159265358979323846;

// Reduces to [-pi, pi], then sums the Taylor series far past double precision.
inline double Sin(double x) {
  x -= 2 * kPi * std::floor(x / (2 * kPi) + 0.5);
  double term = x, sum = x;
  const double x2 = x * x;
  for (int n = 1; n < 20; ++n) {
    term *= -x2 / ((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

inline double Cos(double x) { return Sin(x + kPi / 2); }

// Arc tangent of t, |t| <= 1: the angle halved twice (to at most pi/16), then
// the series.
inline double Atan(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
  double term = t, sum = t;
  const double t2 = t * t;
  for (int n = 1; n < 40; ++n) {
    term *= -t2;
    sum += term / (2 * n + 1);
  }
  return 4 * sum;
}

inline double Atan2(double y, double x) {
  if (x == 0 && y == 0) return 0;
  if (std::fabs(x) >= std::fabs(y)) {
    const double a = Atan(y / x);
    if (x > 0) return a;
    return y >= 0 ? a + kPi : a - kPi;
  }
  const double a = Atan(x / y);
  return y > 0 ? kPi / 2 - a : -kPi / 2 - a;
}

// An angle brought into (-pi, pi].
inline double WrapAngle(double a) {
  a -= 2 * kPi * std::floor(a / (2 * kPi) + 0.5);
  return a <= -kPi ? a + 2 * kPi : a;
}

// Slow start, slow stop; 0 and 1 stay exact.
inline double Ease(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t * t * (3 - 2 * t);
}

inline double Lerp(double a, double b, double s) { return a + (b - a) * s; }

}  // namespace brax::art
