// Everything the program uses of the run-time layer.
#pragma once

#include "platform/files.h"
#include "platform/rs232.h"
#include "platform/table_graph.h"
#include "platform/userint.h"
#include "platform/utility.h"
