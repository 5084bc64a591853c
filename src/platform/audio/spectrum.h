#pragma once
// Magnitude spectrum of a block of samples, with kissfft. With `bins` bins the last 2 x bins
// samples are windowed and transformed; bin k covers k x rate / (2 x bins) Hz. Magnitudes are
// divided by the window's sum (and doubled for the one-sided spectrum), so a sine of amplitude A
// on a bin reads about A in that bin whatever the window.
#include <memory>
#include <vector>

namespace dustrun {

enum class SpectrumWindow { Rectangular = 0, Hanning = 1, Blackman = 2 };

class SpectrumAnalyzer {
  public:
    static constexpr int kMinBins = 64;
    static constexpr int kMaxBins = 1024;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    static bool ValidBins(int bins);
    // `samples` holds 2 x bins samples, oldest first. False (and `out` untouched) for a bin count
    // that is not a power of two within kMinBins..kMaxBins. Allocates only the first time a size
    // or window is used.
    bool Compute(const float* samples, float* out, int bins, SpectrumWindow window);

  private:
    struct Plan;
    Plan& PlanFor(int bins, SpectrumWindow window);
    std::vector<std::unique_ptr<Plan>> plans_;
};

}  // namespace dustrun
