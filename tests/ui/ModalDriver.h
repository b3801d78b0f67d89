#pragma once

#include "tests/ui/FormTest.h"

using ModalDriver = form_test::ModalAnswerer;
