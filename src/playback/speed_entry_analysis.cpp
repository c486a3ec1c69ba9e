/*
 * Two small estimators for speed and key entry. SpeedEntry_TempoFromTaps turns tap times in
 * milliseconds into beats per minute. TNuo4KeyFinder sums note durations per pitch class, and
 * Estimate correlates them with fixed major and minor profiles at every tonic.
 */
#include "playback/speed_entry_analysis.h"

#include <algorithm>
#include <cmath>

namespace nuo4 {

// Example: taps at 0, 500, 1000 and 1600 ms give gaps 500, 500 and 600, a median of 500 and 120
// beats per minute. Gaps under 1 ms are dropped, and too few taps give 0.
double SpeedEntry_TempoFromTaps(std::vector<double> ATaps_ms) {
    if (ATaps_ms.size() < 2) return 0;
    std::sort(ATaps_ms.begin(), ATaps_ms.end());
    std::vector<double> D;
    for (size_t I = 1; I < ATaps_ms.size(); ++I)
        if (ATaps_ms[I] - ATaps_ms[I - 1] >= 1) D.push_back(ATaps_ms[I] - ATaps_ms[I - 1]);
    if (D.empty()) return 0;
    std::sort(D.begin(), D.end());
    const size_t N = D.size();
    const double Median = N % 2 ? D[N / 2] : (D[N / 2 - 1] + D[N / 2]) / 2;
    return 60000.0 / Median;
}

void TNuo4KeyFinder::AddNote(int32_t ANote, double ADuration) {
    // Notes outside 1..127 and durations that are not positive, NaN included, are ignored; note 60
    // adds to pitch class 0.
    if (ANote <= 0 || ANote > 127 || !(ADuration > 0)) return;
    FWeights[size_t(ANote % 12)] += ADuration;
}

namespace {

constexpr double MajorProfile[12] = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                     2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr double MinorProfile[12] = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                     2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

double Correlation(const std::array<double, 12>& AX, const double (&AProfile)[12], int32_t ATonic) {
    double MX = 0, MY = 0;
    for (int32_t I = 0; I < 12; ++I) {
        MX += AX[size_t(I)];
        MY += AProfile[I];
    }
    MX /= 12;
    MY /= 12;
    double Sxy = 0, Sxx = 0, Syy = 0;
    for (int32_t I = 0; I < 12; ++I) {
        // Weight (I+T) mod 12 pairs with profile entry I, so the tonic meets the profile's first
        // entry. The result is 0 when either side is flat.
        const double X = AX[size_t((I + ATonic) % 12)] - MX;
        const double Y = AProfile[I] - MY;
        Sxy += X * Y;
        Sxx += X * X;
        Syy += Y * Y;
    }
    return Sxx > 0 && Syy > 0 ? Sxy / std::sqrt(Sxx * Syy) : 0;
}

}  // namespace

TrecNuo4KeyEstimate TNuo4KeyFinder::Estimate() const {
    TrecNuo4KeyEstimate R;
    bool bAny = false;
    for (double W : FWeights) bAny = bAny || W > 0;
    if (!bAny) return R;
    R.bValid = true;
    // -2 lies below any correlation, and ties keep the lower tonic and major.
    R.Correlation = -2;
    for (int32_t T = 0; T < 12; ++T) {
        for (bool bMinor : {false, true}) {
            const double C = Correlation(FWeights, bMinor ? MinorProfile : MajorProfile, T);
            if (C > R.Correlation + 1e-12) {
                R.Correlation = C;
                R.Tonic = T;
                R.bMinor = bMinor;
            }
        }
    }
    // A minor key passes its tonic plus three: A minor, tonic 9, passes 12.
    R.Key.FromKey12(R.bMinor ? R.Tonic + 3 : R.Tonic);
    R.Key.bWithOneIs = true;
    return R;
}

std::string TrecNuo4KeyEstimate::Text() const {
    if (!bValid) return std::string();
    static const char* const Names[12] = {"C",  "#C", "D",  "bE", "E",  "F",
                                          "#F", "G",  "bA", "A",  "bB", "B"};
    std::string S;
    for (char16_t C : Key.ToABCString(false)) S += char(C);
    std::string Own = Names[Tonic];
    if (bMinor)
        for (char& C : Own) C = char(std::tolower(static_cast<unsigned char>(C)));
    return S + " (" + Own + (bMinor ? "小调)" : "大调)");
}

}  // namespace nuo4
