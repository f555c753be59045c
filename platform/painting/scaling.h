#pragma once

namespace platform {

// value × numerator / denominator, rounded to the nearest integer with halves away from zero, as
// classic desktop layouts scale their integer coordinates (a form definition laid out for 96 dots
// per inch, shown on a screen of another resolution). The product is taken in 64 bits, so it
// cannot overflow. The denominator must be positive.
[[nodiscard]] constexpr int ScaledBy(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace platform
