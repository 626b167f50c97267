// Placeholder until the terminal machine is connected.
int main() {
  return 0;
}
