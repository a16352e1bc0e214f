// The program of a floor check (kelvara_floor_check in CMakeLists.txt): it
// calls nothing, so linking it fails only on what the floor itself leaves
// undefined.
int main() { return 0; }
