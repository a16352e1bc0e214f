// Registers with the run-time layer every name that Kelvara.uir may use:
// control ids, menu-item ids and callbacks.
#pragma once

void RegisterKelvaraResourceNames();
