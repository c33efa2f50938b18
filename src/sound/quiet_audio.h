#pragma once

// Sound is optional: a missing sound server, device or file must not write to the terminal.
// Drops Qt Multimedia's own warnings about them; every other message goes on as before.
void quietAudioWarnings();
