// Linked with one library taken whole (every object of it, used or not) and
// only the libraries that library declares: the link itself is the check
// that the library needs nothing it does not declare.
int main() { return 0; }
