// One data line, read once where it enters the program. The port and the
// playback of a stored file both produce it; the consumers (charts/data_line_
// consumers.h) all read the same fields, so a line can never plot as one
// device and pace the playback as another.
#pragma once

// Where a line came from: the consumers that show or record the live stream
// take only the port's lines, the charts only those of the plot source.
enum class DataLineSource {
    Port,  // read from the instrument's port
    File,  // played back from a stored file
};

struct DataLine {
    // The line exactly as it arrived, NUL-terminated: from the port without
    // its CR, from a file with its LF (and a CR before it). `length` bytes of
    // it are what a recording writes.
    const char* text;
    int length;
    DataLineSource source;
    // "D<device>,C<channel>,<value>": the fields sit at positions 1, 4 and 6;
    // a device of two digits (10 to 16) shifts the channel and the value one
    // place to the right. Fields without digits read as 0.
    int device;
    int channel;
    int valuePos;  // where the value starts
};

// Reads the device, the channel and where the value starts; the text is kept,
// not copied, so the record lives no longer than the producer's buffer.
DataLine ReadDataLine(const char* text, int length, DataLineSource source);
