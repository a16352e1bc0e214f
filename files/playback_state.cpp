/*
 * Defines the single PlaybackState that opening, closing and ticking share.
 */
#include "files/playback_state.h"

PlaybackState playback;
