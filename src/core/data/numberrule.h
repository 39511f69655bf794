#pragma once
// The rule of typed numbers on its own, for the headers of windows that give
// an edit the rule without touching money (core/data/currency.h reads by it).

// The rule of a number a person types or pastes: plain decimal notation
// (ASCII digits, at most one point, a leading minus only where the field
// takes negatives), no exponent, no thousands separator, no NaN or infinity,
// at most `decimals` decimals and within what money holds.
struct NumberRule {
    int decimals = 4;
    bool negative = false;
    constexpr NumberRule signedToo() const { return {decimals, true}; }
};
// An amount of money paid or received.
inline constexpr NumberRule PaidRule{2, false};
// A price, rate, quantity or points value.
inline constexpr NumberRule MeasureRule{4, false};
