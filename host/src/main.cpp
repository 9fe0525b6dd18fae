// korvel-desktop: the desktop host's entry.
#include "src/app/startup.hpp"

int main() {
  return korvel::run();
}
