/*
 * Measures spectra with a real FFT. Compute rejects a bad bin count, gets a plan from PlanFor,
 * windows the samples into the plan's input buffer, transforms them and scales the magnitudes. A
 * plan is built on the first use of a size and window pair and then stays in plans_. Its buffers
 * are overwritten by each Compute that uses it, so calls on one analyser must not overlap.
 */
#include "platform/audio/spectrum.h"

#include <kissfft/kiss_fftr.h>

#include <cmath>

#include "platform/core/kept_heap.h"

namespace dustrun {

struct SpectrumAnalyzer::Plan {
    int bins = 0;
    SpectrumWindow window = SpectrumWindow::Rectangular;
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> weights;  // 2 x bins
    float scale = 1.0f;          // 2 / sum of weights
    std::vector<kiss_fft_scalar> in;
    std::vector<kiss_fft_cpx> out;
    ~Plan() { kiss_fftr_free(cfg); }
};

// Defaulted here, where Plan is complete, because unique_ptr cannot delete an incomplete type.
SpectrumAnalyzer::SpectrumAnalyzer() = default;
SpectrumAnalyzer::~SpectrumAnalyzer() = default;

bool SpectrumAnalyzer::ValidBins(int bins) {
    return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
}

SpectrumAnalyzer::Plan& SpectrumAnalyzer::PlanFor(int bins, SpectrumWindow window) {
    for (auto& p : plans_)
        if (p->bins == bins && p->window == window) return *p;
    KeptHeap::Outside outside;  // the analyser belongs to the audio engine, never kept
    auto p = std::make_unique<Plan>();
    const int n = 2 * bins;
    p->bins = bins;
    p->window = window;
    p->cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    p->weights.resize(n);
    p->in.resize(n);
    p->out.resize(bins + 1);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double x = 2.0 * M_PI * i / (n - 1);
        double w = 1.0;
        if (window == SpectrumWindow::Hanning) w = 0.5 - 0.5 * std::cos(x);
        if (window == SpectrumWindow::Blackman)
            w = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
        p->weights[i] = static_cast<float>(w);
        sum += w;
    }
    // For 64 bins and a rectangular window the sum is 128; a unit sine on a bin transforms to 64,
    // and 64 x 2 / 128 = 1.
    p->scale = static_cast<float>(2.0 / sum);
    plans_.push_back(std::move(p));
    return *plans_.back();
}

bool SpectrumAnalyzer::Compute(const float* samples, float* out, int bins, SpectrumWindow window) {
    if (!ValidBins(bins)) return false;
    Plan& p = PlanFor(bins, window);
    for (int i = 0; i < 2 * bins; ++i) p.in[i] = samples[i] * p.weights[i];
    kiss_fftr(p.cfg, p.in.data(), p.out.data());
    // The transform yields bins + 1 values; the last one, at half the sample rate, is dropped.
    for (int k = 0; k < bins; ++k) out[k] = std::hypot(p.out[k].r, p.out[k].i) * p.scale;
    return true;
}

}  // namespace dustrun
