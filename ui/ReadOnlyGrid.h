#pragma once

class QTableView;

// The look and keys every list grid shares: whole rows, one at a time, never
// edited in place, Tab leaving the grid, the last column taking the rest.
void setUpReadOnlyGrid(QTableView* grid);
