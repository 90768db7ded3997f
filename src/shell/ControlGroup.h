#pragma once

#include <array>
#include <cstddef>

// The elements of a control group by their index; none for an index outside the group.
template <class Element, int Count> class ControlGroup {
public:
    Element* operator()(int index) const {
        return index >= 0 && index < Count ? elements_.at(static_cast<std::size_t>(index))
                                           : nullptr;
    }
    void set(int index, Element* element) {
        elements_.at(static_cast<std::size_t>(index)) = element;
    }
    // In index order.
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    std::array<Element*, Count> elements_{};
};
