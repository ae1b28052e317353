// The installer's own resources: the templates of its wizard pages.
#pragma once

#include <string_view>

std::string_view SetupResourceText();
