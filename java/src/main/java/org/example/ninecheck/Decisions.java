package org.example.ninecheck;

import java.util.AbstractList;
import java.util.RandomAccess;

/**
 * The results of many texts, a byte each as the library writes their codes: an unmodifiable list,
 * which costs no reference a result to make.
 */
final class Decisions extends AbstractList<Result> implements RandomAccess {
  private final byte[] codes;

  Decisions(byte[] codes) {
    this.codes = codes;
  }

  @Override
  public Result get(int index) {
    return Result.ofCode(codes[index]);
  }

  @Override
  public int size() {
    return codes.length;
  }
}
