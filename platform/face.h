// Choice of the face that renders the panel model. Exactly one is chosen
// before InitRuntime: the Qt face (platform/qt) for the program, the headless
// face (platform/headless) for tests.
#pragma once

struct Face;  // defined in platform/model/face_interface.h
void SelectFace(Face* face);
