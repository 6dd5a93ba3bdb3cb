#pragma once
// The time a damaged store kept aside is named with, in UTC: 20261225T153618.
#include <string>

std::string AsideStamp();
