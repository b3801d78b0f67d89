#pragma once

class QWidget;

// Enter moves to the next field of the form, as clerks expect from paper-like
// forms; memo fields keep Enter for new lines and buttons keep it for a click.
void installEnterNavigation(QWidget* form);
