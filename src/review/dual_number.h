/*
 * Computes a value and, by the chain rule in the same step, its derivatives, so a gradient builds
 * up as a formula runs. Inputs enter as constants with zero derivatives or as variables seeded
 * along one direction; the operators, exp, log and pow combine them into new numbers. Where only
 * one operand carries derivatives, most overloads just scale its array by one factor.
 */
#pragma once
#include <array>
#include <cmath>

// A number carrying its derivatives along N directions (forward-mode differentiation): the
// model's formulas run on it give a value and its exact gradient in one pass.
template <int N> struct DualNumber {
    double v = 0;
    std::array<double, N> d{};

    DualNumber() = default;
    DualNumber(double value) : v(value) {} // NOLINT: a constant converts silently, as a double would
    // The 1 makes d[direction] of a later result the partial derivative by this input; the fit
    // gives weight i direction i. The direction must lie in 0..N-1, as the array access is
    // unchecked.
    static DualNumber variable(double value, int direction) {
        DualNumber x(value);
        x.d[direction] = 1;
        return x;
    }

    // Clamps and branches compare by this alone, so derivatives never sway which formula is taken.
    friend double valueOf(const DualNumber& x) { return x.v; }

    friend DualNumber operator-(const DualNumber& a) {
        DualNumber r(-a.v);
        for (int i = 0; i < N; ++i)
            r.d[i] = -a.d[i];
        return r;
    }
    friend DualNumber operator+(const DualNumber& a, const DualNumber& b) {
        DualNumber r(a.v + b.v);
        for (int i = 0; i < N; ++i)
            r.d[i] = a.d[i] + b.d[i];
        return r;
    }
    friend DualNumber operator+(const DualNumber& a, double b) {
        DualNumber r = a;
        r.v += b;
        return r;
    }
    friend DualNumber operator+(double a, const DualNumber& b) { return b + a; }
    friend DualNumber operator-(const DualNumber& a, const DualNumber& b) {
        DualNumber r(a.v - b.v);
        for (int i = 0; i < N; ++i)
            r.d[i] = a.d[i] - b.d[i];
        return r;
    }
    friend DualNumber operator-(const DualNumber& a, double b) { return a + -b; }
    friend DualNumber operator-(double a, const DualNumber& b) { return -b + a; }
    friend DualNumber operator*(const DualNumber& a, const DualNumber& b) {
        DualNumber r(a.v * b.v);
        for (int i = 0; i < N; ++i)
            r.d[i] = a.d[i] * b.v + a.v * b.d[i];
        return r;
    }
    friend DualNumber operator*(const DualNumber& a, double b) { return scaled(a, a.v * b, b); }
    friend DualNumber operator*(double a, const DualNumber& b) { return b * a; }
    // The quotient rule with the quotient r.v reused: 6 / 2, both with derivative 1, gives 3 and
    // (1 - 3) * 0.5 = -1.
    friend DualNumber operator/(const DualNumber& a, const DualNumber& b) {
        const double inv = 1 / b.v;
        DualNumber r(a.v * inv);
        for (int i = 0; i < N; ++i)
            r.d[i] = (a.d[i] - r.v * b.d[i]) * inv;
        return r;
    }
    friend DualNumber operator/(const DualNumber& a, double b) { return scaled(a, a.v / b, 1 / b); }
    friend DualNumber operator/(double a, const DualNumber& b) {
        const double v = a / b.v;
        return scaled(b, v, -v / b.v);
    }

    friend DualNumber exp(const DualNumber& a) {
        const double v = std::exp(a.v);
        return scaled(a, v, v);
    }
    friend DualNumber log(const DualNumber& a) { return scaled(a, std::log(a.v), 1 / a.v); }
    // The base must be above zero, since its log is taken and it divides. For 2 to the 3, v is 8,
    // da is 3 * 8 / 2 = 12 and db is 8 * ln 2, about 5.55.
    friend DualNumber pow(const DualNumber& a, const DualNumber& b) {
        const double la = std::log(a.v);
        const double v = std::exp(b.v * la);
        const double da = b.v * v / a.v;
        const double db = v * la;
        DualNumber r(v);
        for (int i = 0; i < N; ++i)
            r.d[i] = da * a.d[i] + db * b.d[i];
        return r;
    }

private:
    // value v, derivatives a.d times k
    static DualNumber scaled(const DualNumber& a, double v, double k) {
        DualNumber r(v);
        for (int i = 0; i < N; ++i)
            r.d[i] = a.d[i] * k;
        return r;
    }
};
