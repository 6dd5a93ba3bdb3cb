#include <cstdio>

int main() {
  std::puts("crumble");
  return 0;
}
