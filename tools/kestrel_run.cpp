// kestrel-run: the headless runner.
int main() { return 2; }
