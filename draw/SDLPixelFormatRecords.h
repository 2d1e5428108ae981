// SDL keeps one pixel-format record per RGB format, shared by every surface of that format:
// made by the first surface that needs it, freed with the last. Surfaces are made and freed
// on several threads at once (icons on each window's thread, thumbnails on workers), and the
// record passes between them under a lock inside SDL that the thread sanitizer cannot see.
// Holding a reference to each record for the whole process means they are made once, before
// any surface, and never freed and made again.
#pragma once

// Makes the records of every RGB format SDL knows, once per process; call it before making
// a surface. Cheap after the first call.
void KeepSDLPixelFormatRecords();
