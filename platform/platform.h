// Everything the program uses of the run-time layer.
#pragma once

#include "platform/chart_attributes.h"
#include "platform/files.h"
#include "platform/rs232.h"
#include "platform/settings_store.h"
#include "platform/table_graph.h"
#include "platform/userint.h"
#include "platform/utility.h"
