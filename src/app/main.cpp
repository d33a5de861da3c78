// Replaced by the real entry point of the Qt front end.
int main() { return 0; }
