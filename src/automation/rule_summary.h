// One-line Chinese summaries of a rule's trigger and action for lists and dialogs. They never
// fail: an id they do not know gives a fixed phrase.
#pragma once

#include <string>

#include "automation/config.h"

std::string DescribeTrigger(const std::string& triggerType, const ConfigMap& config);
// The hide-window summary reads the chosen window's present title.
std::string DescribeAction(const std::string& actionType, const ConfigMap& config);
