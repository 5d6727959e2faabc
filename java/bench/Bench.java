import java.util.ArrayList;
import java.util.List;
import org.example.ninecheck.NineCheck;
import org.example.ninecheck.Result;

/**
 * The Java library's calls on a million test numbers (a third of each kind, seed 1, shuffled)
 * already in a String[], as the C benchmark has them: three lines, each the best of several runs,
 * in ns.
 *
 * <pre>
 *   decideMany NS   a number, by NineCheck.decideMany over all of them
 *   decide NS       a call of NineCheck.decide(String), one number a call
 *   read NS         a number, reading each of its characters and nothing else: what any Java code
 *                   that looks at every string pays
 * </pre>
 */
public class Bench {
  public static void main(String[] args) {
    final int numbers = 1_000_000;
    final List<String> made = new ArrayList<>();
    for (final Result kind : Result.values()) {
      made.addAll(NineCheck.generate(kind == Result.MALFORMED ? numbers - 2 * (numbers / 3) : numbers / 3, kind, 1));
    }
    final String[] texts = made.toArray(new String[0]);
    // Shuffled as baseline.c shuffles them: Fisher and Yates's, drawn from a
    // 64-bit linear congruential sequence, the same in both.
    long state = 1;
    for (int index = numbers - 1; index > 0; --index) {
      state = state * 6364136223846793005L + 1442695040888963407L;
      final int other = (int) ((state >>> 33) % (index + 1));
      final String swap = texts[index];
      texts[index] = texts[other];
      texts[other] = swap;
    }
    // Made again in their new order, so that they lie in memory in the
    // order they are read, as strings made one after another do.
    for (int index = 0; index < numbers; ++index) {
      texts[index] = new String(texts[index].toCharArray());
    }
    double many = Double.MAX_VALUE;
    double one = Double.MAX_VALUE;
    double read = Double.MAX_VALUE;
    long sum = 0;
    for (int run = 0; run < 15; ++run) {
      long start = System.nanoTime();
      final List<Result> results = NineCheck.decideMany(texts);
      many = Math.min(many, System.nanoTime() - start);
      sum += results.get(run).code();
      start = System.nanoTime();
      for (final String text : texts) {
        sum += NineCheck.decide(text).code();
      }
      one = Math.min(one, System.nanoTime() - start);
      start = System.nanoTime();
      for (final String text : texts) {
        for (int index = 0; index < text.length(); ++index) {
          sum += text.charAt(index);
        }
      }
      read = Math.min(read, System.nanoTime() - start);
    }
    System.out.printf("decideMany %.2f%ndecide %.2f%nread %.2f%n", many / numbers, one / numbers, read / numbers);
    if (sum < 0) {
      throw new AssertionError();
    }
  }
}
