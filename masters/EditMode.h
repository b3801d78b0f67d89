#pragma once

// The one mode a master form works in; display mode never writes.
enum class EditMode { Add, Change, Display };
