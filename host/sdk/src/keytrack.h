// A value over time: a constant, or linear keys (constant outside them).
// Shared by parameter blocks and the default controllers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "qvsdk/io.h"
#include "qvsdk/time.h"

template <class T> class KeyTrack {
public:
    struct Key {
        TimeValue t;
        T v;
    };
    T constant{};
    std::vector<Key> keys;

    T value(TimeValue t, Interval& valid) const {
        if (keys.empty()) return constant;
        if (t <= keys.front().t) {
            valid &= Interval(TIME_NegInfinity, keys.front().t);
            return keys.front().v;
        }
        if (t >= keys.back().t) {
            valid &= Interval(keys.back().t, TIME_PosInfinity);
            return keys.back().v;
        }
        valid &= Interval(t, t);
        auto hi = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, TimeValue tt) { return k.t < tt; });
        auto lo = hi - 1;
        if (hi->t == t) return hi->v;
        // In 64 bits: keys read from files may span the whole time line.
        const float f = float(double(int64_t(t) - lo->t) / double(int64_t(hi->t) - lo->t));
        return lo->v + (hi->v - lo->v) * f;
    }

    // Keys when animating or when already keyed; else the constant.
    void set(TimeValue t, const T& v, bool animating) {
        if (!animating && keys.empty()) {
            constant = v;
            return;
        }
        // The first key away from time 0 keeps the value held so far as a
        // key at 0, so animating a value does not lose it.
        if (keys.empty() && t != 0) keys.push_back(Key{0, constant});
        auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, TimeValue tt) { return k.t < tt; });
        if (it != keys.end() && it->t == t)
            it->v = v;
        else
            keys.insert(it, Key{t, v});
    }

    IOResult save(ISave* s) const {
        save_value(s, constant);
        const uint32_t n = uint32_t(keys.size());
        save_value(s, n);
        for (const Key& k : keys) {
            save_value(s, k.t);
            save_value(s, k.v);
        }
        return IO_OK;
    }

    // Keys must come in increasing time; the count is checked against the
    // bytes really there.
    IOResult load(ILoad* l) {
        uint32_t n = 0;
        if (load_value(l, constant) != IO_OK || load_value(l, n) != IO_OK) return IO_ERROR;
        if (n > l->CurChunkLength() / (sizeof(TimeValue) + sizeof(T))) return IO_ERROR;
        keys.clear();
        for (uint32_t i = 0; i < n; ++i) {
            Key k{};
            if (load_value(l, k.t) != IO_OK || load_value(l, k.v) != IO_OK) return IO_ERROR;
            if (!keys.empty() && k.t <= keys.back().t) return IO_ERROR;
            keys.push_back(k);
        }
        return IO_OK;
    }
};
