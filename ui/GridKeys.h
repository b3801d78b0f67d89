#pragma once

#include <functional>

class QAbstractItemView;

// What the plain keys of a grid do. Enter and a double click run `enter`,
// Insert runs `insert`, Delete runs `remove`, Escape runs `escape`; a key
// without an action is left to the grid and its window (Escape then closes a
// dialog, as everywhere).
struct GridKeys {
    std::function<void()> enter = {};
    std::function<void()> insert = {};
    std::function<void()> remove = {};
    std::function<void()> escape = {};
};

// Gives the grid its keys; a later call replaces them.
void setGridKeys(QAbstractItemView* grid, GridKeys keys);
