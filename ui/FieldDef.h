#pragma once

// What kind of widget a field is. Shown is a value the form fills in and the
// operator only reads (out of the tab order), Label the same as plain text
// (its label its first text), Note the same over several lines; Secret is a password; Confirm the
// YES typed before a bulk run; Button a button beside a field, its label its caption. Grid and Tree
// are edited in place, cell by cell, yet count as one field of the form; List is a read-only list
// with its buttons, as one panel.
enum class FieldKind {
    Text,
    Memo,
    Date,
    Money,
    Number,
    Check,
    Choice,
    Shown,
    Label,
    Note,
    Secret,
    Confirm,
    Button,
    Grid,
    Tree,
    List
};

// In which modes the operator may edit a field; display mode edits nothing.
enum class Editable { Always, AddOnly, Never };

// One field of a form, declared as data: the form creates, names, lays out
// and orders its widget from this.
struct FieldDef {
    const char* name;   // object name: the handle of the form's code and tests
    const char* label;  // caption with its accelerator; a check box's own text
    FieldKind kind = FieldKind::Text;
    int width = 0;  // characters: the most a text takes, and the width shown
    bool upperCase = false;
    Editable editable = Editable::Always;
    int page = 0;     // index into the form's page titles
    int minimum = 0;  // range of a number field
    int maximum = 0;
    int lookup = 0;  // the pick list F2 opens in the field; 0 for none
    // Beside the field before it on the same row, with its label between.
    bool sameRow = false;
    // Consecutive fields of one group share a titled box.
    const char* group = nullptr;
};
