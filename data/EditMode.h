#pragma once

// The mode a record is opened in, by a form or by quillctl; display mode never
// writes.
enum class EditMode { Add, Change, Display };
