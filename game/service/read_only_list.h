#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

// A list of pointers lent out as pointers to const. A const vector of `T*` still lets its reader
// change every `T` it points to; this one only lets it look, so a reader of the service cannot
// reach its staff back through the list it reads them from.
template <class T>
class ReadOnlyList {
public:
    using Items = std::vector<T*>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = const T*;
        using difference_type = std::ptrdiff_t;
        using pointer = const T* const*;
        using reference = const T*;

        explicit Iterator(typename Items::const_iterator at) : at_(at) {}
        const T* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        typename Items::const_iterator at_;
    };

    explicit ReadOnlyList(const Items& items) : items_(&items) {}

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T* operator[](std::size_t index) const { return (*items_)[index]; }
    const T* front() const { return items_->front(); }
    const T* back() const { return items_->back(); }
    Iterator begin() const { return Iterator(items_->begin()); }
    Iterator end() const { return Iterator(items_->end()); }

private:
    const Items* items_;
};
