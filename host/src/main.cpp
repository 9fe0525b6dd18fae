// korvel-desktop: the desktop host's entry.
#include "src/lib/startup.hpp"

int main() {
  return korvel::run();
}
