// A heap cell that copies deeply. Level data is recursive in two places (a
// `not` condition holds a condition, a `spawn` action holds a whole entity),
// and both must copy like plain values: copying a trigger that spawns a timer
// must give an independent timer, never a second owner of the first one.
#pragma once

#include <memory>
#include <utility>

#include "core/error.hpp"

template <class T>
class Box {
public:
    // Empty until given a value; reading an empty box is a broken invariant.
    Box() = default;
    explicit Box(T value) : cell_(std::make_unique<T>(std::move(value))) {}

    Box(const Box& other) : cell_(other.cell_ ? std::make_unique<T>(*other.cell_) : nullptr) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& other) {
        if (this != &other) {
            Box copy(other);
            cell_ = std::move(copy.cell_);
        }
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;
    ~Box() = default;

    bool has_value() const noexcept { return cell_ != nullptr; }

    T& operator*() { return checked(); }
    const T& operator*() const { return checked(); }
    T* operator->() { return &checked(); }
    const T* operator->() const { return &checked(); }

    friend bool operator==(const Box& a, const Box& b) {
        if (!a.cell_ || !b.cell_) return a.cell_ == b.cell_;
        return *a.cell_ == *b.cell_;
    }

private:
    T& checked() const {
        if (!cell_) panic("access of an empty box");
        return *cell_;
    }

    std::unique_ptr<T> cell_;
};
