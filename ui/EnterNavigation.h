#pragma once

class QWidget;

// Enter moves to the next field of the form, as clerks expect from paper-like
// forms, from every kind of field (check boxes included); memo fields and
// grids keep Enter for themselves, and a focused button is pressed.
void installEnterNavigation(QWidget* form);
