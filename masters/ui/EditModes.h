#pragma once

#include "masters/EditMode.h"
#include "ui/FormMode.h"

// The master rules know the mode as EditMode, the form kit as FormMode.
inline EditMode editModeOf(FormMode mode) {
    switch (mode) {
        case FormMode::Add:
            return EditMode::Add;
        case FormMode::Change:
            return EditMode::Change;
        case FormMode::Display:
            break;
    }
    return EditMode::Display;
}

inline FormMode formModeOf(EditMode mode) {
    switch (mode) {
        case EditMode::Add:
            return FormMode::Add;
        case EditMode::Change:
            return FormMode::Change;
        case EditMode::Display:
            break;
    }
    return FormMode::Display;
}
