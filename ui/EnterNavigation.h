#pragma once

class QWidget;

// Enter moves to the next field of the form, as clerks expect from paper-like
// forms, from every kind of field (check boxes included); memo fields and
// grids keep Enter for themselves, and a focused button is pressed.
void installEnterNavigation(QWidget* form);
// Brings a widget added to the form later (a button of its own) under the
// form's Enter navigation.
void addToEnterNavigation(QWidget* form, QWidget* widget);
