#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// Why a store call did not do what it was asked.
struct Failure
{
    enum Kind {
        NotFound, // no recipe has that id
        Conflict, // the stored recipe no longer holds what the caller read
        Database, // the database refused
        Damaged, // the database file is damaged; nothing is written to it
        Unreachable, // the database server cannot be reached
        NotConnected, // start-up could not connect, so there is no book to ask
    };

    Kind kind = Database;
    QString reason; // the database's own words; empty when it gave none
};

// What a store call answers: the value it read or made, or why there is none.
template<typename T>
class [[nodiscard]] Outcome
{
public:
    Outcome(T value) : m_result(std::in_place_index<0>, std::move(value)) { }
    Outcome(Failure failure) : m_result(std::in_place_index<1>, std::move(failure)) { }

    explicit operator bool() const { return m_result.index() == 0; }
    const T &operator*() const { return std::get<0>(m_result); }
    T &operator*() { return std::get<0>(m_result); }
    const T *operator->() const { return &std::get<0>(m_result); }
    // Only after a failure.
    const Failure &failure() const { return std::get<1>(m_result); }
    bool failedWith(Failure::Kind kind) const { return !*this && failure().kind == kind; }

private:
    std::variant<T, Failure> m_result;
};

template<>
class [[nodiscard]] Outcome<void>
{
public:
    Outcome() = default;
    Outcome(Failure failure) : m_failure(std::move(failure)) { }

    explicit operator bool() const { return !m_failure; }
    const Failure &failure() const { return *m_failure; }
    bool failedWith(Failure::Kind kind) const { return m_failure && m_failure->kind == kind; }

private:
    std::optional<Failure> m_failure;
};
