// One result type for qvhost's fallible work: a value, or an error text.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace qvhost {

struct Error {
    std::string text;
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_v(std::move(value)) {}
    Result(Error e) : m_v(std::move(e)) {}
    explicit operator bool() const { return m_v.index() == 0; }
    T& operator*() { return std::get<0>(m_v); }
    const T& operator*() const { return std::get<0>(m_v); }
    T* operator->() { return &std::get<0>(m_v); }
    const T* operator->() const { return &std::get<0>(m_v); }
    T value() const { return std::get<0>(m_v); }
    const std::string& error_text() const { return std::get<1>(m_v).text; }
    Error error() const { return std::get<1>(m_v); }

private:
    std::variant<T, Error> m_v;
};

// A result without a value: done, or the error.
using Status = Result<std::monostate>;
inline Status done() { return std::monostate{}; }

}  // namespace qvhost
