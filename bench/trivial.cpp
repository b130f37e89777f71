/* The smallest Win32 program: its cold start is Wine's own cost. */
int main(void)
{
    return 0;
}
