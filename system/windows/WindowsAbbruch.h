#pragma once

namespace tanlisten {

// A run puts its files in place between these two: a console interrupt that
// comes meanwhile waits until EndeUmbenennen, so a list is never half
// replaced.
void BeginneUmbenennen();
void EndeUmbenennen();

} // namespace tanlisten
