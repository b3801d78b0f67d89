#pragma once

class QAbstractItemView;

// The look and keys of a grid edited in place: one cell at a time, an editor
// opened by typing, F2 or a double-click, and Tab leaving the grid, which the
// form treats as one field.
void setUpEditGrid(QAbstractItemView* grid);
